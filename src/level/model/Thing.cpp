/*
 * Builds and edits a thing's list of template values. It inserts values typed from their names,
 * finds "frame" values by index in either direction, shifts the positions those frames hold, and
 * copies another thing's fields and values onto this one.
 */
#include "level/model/Thing.h"

#include "level/base/StringList.h"

#include <algorithm>
#include <memory>

namespace mox {

namespace {
bool IsFrame(const TTplValue* v) {
  return SameText(v->Name, "frame");
}
} // namespace

TTplValue* TThing::InsertValue(int index, std::string_view name, std::string_view data) {
  auto v = std::make_unique<TTplValue>();
  v->Name = std::string(name);
  v->vtype = GetTplValueType(name);
  v->tpltype = GetTplType(name);
  v->Val(data);
  return vals.Insert(index, std::move(v));
}

TTplValue* TThing::AddValue(std::string_view name, std::string_view data) {
  return InsertValue(vals.Count(), name, data);
}

int TThing::Nframes() const {
  int n = 0;
  for (const TTplValue* v : vals)
    if (IsFrame(v)) ++n;
  return n;
}

int TThing::NextFrame(int n) const {
  // A negative n starts the search at index 0, so NextFrame(-1) finds the first frame.
  for (int i = std::max(n + 1, 0); i < vals.Count(); ++i)
    if (IsFrame(vals.GetItem(i))) return i;
  return -1;
}

int TThing::PrevFrame(int n) const {
  // Any n past the end starts at the last value, and n = 0 starts at -1, so the result is -1.
  for (int i = std::min(n - 1, vals.Count() - 1); i >= 0; --i)
    if (IsFrame(vals.GetItem(i))) return i;
  return -1;
}

void TThing::OffsetFrames(double dx, double dy, double dz) {
  for (TTplValue* v : vals) {
    // Frames are picked by parameter type, while SetFrame writes only a value named "frame".
    // InsertValue sets both from the same name.
    if (v->tpltype != ptFrame) continue;
    double x, y, z, pch, yaw, rol;
    // GetFrame gives 0 for numbers left out, so "(1/2/3)" is written back as six numbers with zero
    // angles.
    v->GetFrame(x, y, z, pch, yaw, rol);
    v->SetFrame(x + dx, y + dy, z + dz, pch, yaw, rol);
  }
}

void TThing::Assign(const TThing& src) {
  Template = src.Template;
  X = src.X;
  Y = src.Y;
  Z = src.Z;
  PCH = src.PCH;
  YAW = src.YAW;
  ROL = src.ROL;
  layer = src.layer;
  // Counted first, so that assigning a thing to itself doubles its values once.
  const int n = src.vals.Count();
  for (int i = 0; i < n; ++i) {
    auto v = std::make_unique<TTplValue>();
    v->Assign(*src.vals.GetItem(i));
    vals.Add(std::move(v));
  }
}

} // namespace mox
