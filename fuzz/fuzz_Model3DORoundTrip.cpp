// The round trip of the sector export through the 3DO import: sectors (those the 3DO import makes
// of the input, or, for an input that starts with "SECTORS", sectors built from its bytes) are
// exported as a model, and the model the export writes is imported again. The target fails when
// the export answers success for a model that the import then refuses, cuts or reports an error
// in, or when the sectors read back differ from those exported beyond what the file keeps (six
// decimals of a coordinate, two of a texture coordinate, four of the extra light). Seeds: the
// models the 3DO tests write when MOX_FUZZ_SEEDS names a folder, and the inputs of
// tests/data/fuzz/fuzz_Model3DORoundTrip.
#include "FuzzFiles.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/formats/resources/Model3DO.h"
#include "level/formats/resources/Model3DOExport.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace mox;

namespace {

constexpr std::string_view kSectorsMark = "SECTORS";

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "3DO round trip: %s\n", why.c_str());
  std::abort();
}

// The input's bytes one after the other, and once they are used up a sequence that they seed,
// so that a short input still builds whole sectors.
class TByteStream {
public:
  explicit TByteStream(std::string_view bytes) : bytes_(bytes) {}
  uint8_t Next() {
    if (at_ < bytes_.size()) {
      const uint8_t b = static_cast<uint8_t>(bytes_[at_++]);
      state_ = state_ * 31 + b;
      return b;
    }
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint8_t>(state_ >> 56);
  }
  // A number of the byte's sign and size, times 10 to a power the next byte chooses: as a rule
  // from 1e-3 to 1e3, now and then 1e9 to 1e12, beyond what the import takes.
  double Number() {
    const uint8_t scale = Next();
    const int power = scale == 255 && Next() >= 128 ? 9 + Next() % 4 : scale % 7 - 3;
    return static_cast<int8_t>(Next()) * std::pow(10.0, power) / 16.0;
  }
  std::string Name() {
    static const char* const kNames[] = {"dflt.mat", "Rock01.MAT", "",    "a:b.mat", "END",
                                         "SECTION:", "-",          "0x1", "none",    "{}"};
    const uint8_t pick = Next();
    if (pick < 200) return kNames[pick % std::size(kNames)];
    // A name of the input's own characters, as long as the next byte says.
    std::string name;
    for (int n = Next() % 120; n > 0; --n)
      name += static_cast<char>(Next());
    return name;
  }

private:
  std::string_view bytes_;
  size_t at_ = 0;
  uint64_t state_ = 67;
};

// Boxes whose corners and surface values the bytes give, as a level could hold them: a value a
// level's writers would refuse (a material that is no word of the files) takes the default.
void BuildSectors(TJKLevel& level, TByteStream& in) {
  static const int kBox[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                 {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
  for (int n = 1 + in.Next() % 4; n > 0; --n) {
    TJKSector* s = level.sectors.Add(level.NewSector());
    const double x = in.Number(), y = in.Number(), z = in.Number(), size = 1 + in.Next();
    for (int k = 0; k < 8; ++k) {
      TJKVertex* v = s->NewVertex();
      v->x = x + (k & 1 ? size : 0) + in.Number() / 64;
      v->y = y + (k & 2 ? size : 0);
      v->z = z + (k & 4 ? size : 0);
    }
    // Some sectors lose surfaces, and now and then all of them.
    const int surfaces = in.Next() % 8 == 0 ? static_cast<int>(in.Next() % 6) : 6;
    for (int f = 0; f < surfaces; ++f) {
      TJKSurface* sf = s->surfaces.Add(s->NewSurface());
      for (int c : kBox[f])
        sf->AddVertex(s->vertices[c]);
      if (const std::string name = in.Name(); TextFault(TTextField::Material, name).empty())
        sf->Material = name;
      sf->Geo = in.Next() % 8;
      sf->Light = static_cast<int8_t>(in.Next());
      sf->Tex = in.Next() % 4;
      sf->FaceFlags = in.Next();
      sf->ExtraLight = static_cast<float>(in.Number());
      for (int c = 0; c < sf->VertexCount(); ++c) {
        sf->TXVertices->GetItem(c)->u = static_cast<float>(in.Number());
        sf->TXVertices->GetItem(c)->v = static_cast<float>(in.Number());
      }
      sf->ReCalc();
    }
    s->Renumber();
  }
  level.RenumSecs();
}

bool Near(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(a) * 1e-6);
}

// The sectors read back against those exported, less the origin.
void Compare(const std::vector<TJKSector*>& sent, const TJKLevel& back, const TVector& origin) {
  if (back.sectors.Count() != static_cast<int>(sent.size()))
    Fail(SPrintF("%d sectors exported, %d read back", static_cast<int>(sent.size()),
                 back.sectors.Count()));
  for (size_t k = 0; k < sent.size(); ++k) {
    const TJKSector* a = sent[k];
    const TJKSector* b = back.sectors[static_cast<int>(k)];
    const std::string where = SPrintF("sector %d", static_cast<int>(k));
    if (a->vertices.Count() != b->vertices.Count() || a->surfaces.Count() != b->surfaces.Count())
      Fail(where + ": another count of vertices or surfaces");
    for (int i = 0; i < a->vertices.Count(); ++i) {
      const TJKVertex* p = a->vertices[i];
      const TJKVertex* q = b->vertices[i];
      if (!Near(p->x - origin.x, q->x, 1e-6) || !Near(p->y - origin.y, q->y, 1e-6) ||
          !Near(p->z - origin.z, q->z, 1e-6))
        Fail(where + SPrintF(": vertex %d moved", i));
    }
    for (int f = 0; f < a->surfaces.Count(); ++f) {
      const TJKSurface* p = a->surfaces[f];
      const TJKSurface* q = b->surfaces[f];
      const std::string at = where + SPrintF(", surface %d: ", f);
      if (!SameText(p->Material, q->Material))
        Fail(at + "material " + p->Material + " read back as " + q->Material);
      if (p->Geo != q->Geo || p->Light != q->Light || p->Tex != q->Tex ||
          (p->FaceFlags & 2) != (q->FaceFlags & 2) || !Near(p->ExtraLight, q->ExtraLight, 1e-4))
        Fail(at + "another mode, face flag or extra light");
      if (p->VertexCount() != q->VertexCount()) Fail(at + "another count of corners");
      for (int c = 0; c < p->VertexCount(); ++c) {
        if (a->vertices.IndexOf(p->GetVertex(c)) != b->vertices.IndexOf(q->GetVertex(c)))
          Fail(at + SPrintF("corner %d on another vertex", c));
        const TTXVertex* t = p->TXVertices->GetItem(c);
        const TTXVertex* u = q->TXVertices->GetItem(c);
        if (!Near(t->u, u->u, 0.01) || !Near(t->v, u->v, 0.01))
          Fail(at + SPrintF("corner %d has other texture coordinates", c));
      }
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = moxfuzz::TempFolder("fuzz_3do_round_trip");
  static const std::string in = dir + "in.3do";
  static const std::string out = dir + "box.3do";
  const std::string_view bytes = moxfuzz::Bytes(data, size);
  {
    TJKLevel level;
    TVector origin{0, 0, 0};
    if (bytes.starts_with(kSectorsMark)) {
      TByteStream stream(bytes.substr(kSectorsMark.size()));
      BuildSectors(level, stream);
      // The export's origin is the centre of its current sector.
      if (level.sectors.Count() > 0)
        CalcSectorCenter(level.sectors[0], origin.x, origin.y, origin.z);
    } else {
      moxfuzz::WriteFile(in, bytes);
      level.Import3DO(in);
    }
    std::vector<TJKSector*> sectors(level.sectors.begin(), level.sectors.end());
    if (!sectors.empty()) {
      const std::unique_ptr<T3DO> model = SectorsAs3DO(sectors, origin, "box.3do");
      if (SectorsModelFault(sectors, *model).empty()) {
        bool saved = false;
        try {
          model->SaveToFile(out);
          saved = true;
        } catch (const EMoxError&) {
          // A write that fails (a full disk) writes nothing.
        }
        if (saved) {
          ResetMessages();
          TJKLevel back;
          if (!back.Import3DO(out)) Fail("the model exported is refused by the import");
          // Sectors the level's files could not hold are not exported (the import would refuse
          // their model), so an error is the model's.
          for (const std::string& line : RecordedMessages().lines)
            if (line.rfind("Error: ", 0) == 0)
              Fail("the import of the model exported says " + line);
          Compare(sectors, back, origin);
        }
      }
    }
  }
  ResetMessages();
  return 0;
}
