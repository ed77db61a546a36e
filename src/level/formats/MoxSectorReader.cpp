#include "level/formats/MoxSectorReader.h"

#include "level/base/Exceptions.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/TextFile.h"
#include "level/model/Sector.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace mox {

namespace {

int32_t WordToInt(std::string_view w) {
  int32_t n = 0;
  if (w.empty() || !ValInt(w, n))
    throw EConvertError("'" + std::string(w) + "' is not a valid integer value");
  return n;
}

float WordToSingle(std::string_view w) {
  float f = 0.0f;
  if (w.empty() || !ValSingle(w, f))
    throw EConvertError("'" + std::string(w) + "' is not a valid floating point value");
  return f;
}

// The values of a surface's corner line, read word by word with each number converted where it
// stands. The line must hold at least four values per corner: a line short of them raises that
// ("The corner line has too few values ...") before any corner is taken from it.
class TCornerValues {
public:
  TCornerValues(std::string_view line, int corners) : words_(line), n_(corners) {
    if (corners <= 0) return;
    // Only the words are counted here, up to the number needed.
    const size_t need = static_cast<size_t>(corners) * 4;
    size_t count = 0;
    for (size_t i = 0; i < line.size() && count < need;) {
      while (i < line.size() && IsBlank(line[i]))
        ++i;
      if (i == line.size()) break;
      ++count;
      while (i < line.size() && !IsBlank(line[i]))
        ++i;
    }
    if (count < need) TooFew();
  }

  int32_t Int() {
    const TWordReader at = Next();
    int32_t i = 0;
    if (!words_.Int(i)) WordToInt(TWordReader(at).Word());
    return i;
  }
  float Single() {
    const TWordReader at = Next();
    float f = 0.0f;
    if (!words_.Single(f)) WordToSingle(TWordReader(at).Word());
    return f;
  }
  // The next three words, when the line has three more; converted as WordToSingle converts.
  bool Triple(float& a, float& b, float& c) {
    const std::string_view w1 = words_.Word(), w2 = words_.Word(), w3 = words_.Word();
    if (w3.empty()) return false;
    a = WordToSingle(w1);
    b = WordToSingle(w2);
    c = WordToSingle(w3);
    return true;
  }

private:
  TWordReader Next() {
    if (words_.AtEnd()) TooFew();
    return words_;
  }
  [[noreturn]] void TooFew() const {
    throw EConvertError("The corner line has too few values for " + std::to_string(n_) +
                        " corners");
  }

  TWordReader words_;
  int n_;
};

std::string DashToEmpty(std::string s) {
  if (s == "-") s.clear();
  return s;
}

} // namespace

std::string ReadMoxLine(TTextFile& f) {
  std::string line;
  ReadMoxLineTo(f, line);
  return line;
}

void ReadMoxLineTo(TTextFile& f, std::string& line) {
  if (f.Eof()) throw EMoxError("Unexpected end of file");
  f.ReadlnTo(line);
}

std::string ReadMoxRecord(TTextFile& f) {
  std::string line;
  ReadMoxRecordTo(f, line);
  return line;
}

void ReadMoxRecordTo(TTextFile& f, std::string& line) {
  ReadMoxLineTo(f, line);
  if (SameText(TrimBlanks(line), "END"))
    throw EMoxError("Unexpected END: the list holds fewer entries than its count");
}

void ReadMoxSectorBody(TTextFile& f, TJKSector& sec, const TMoxSectorOptions& options,
                       const std::string& owner, TBrokenSurfaces& broken) {
  std::string line;
  ReadMoxRecordTo(f, line);
  std::string cmp = sec.ColorMap;
  std::string snd = sec.Sound;
  SScanF(line, "%s %s %f %x %f %f %f %f %f %d", cmp, snd, sec.Volume, sec.Flags, sec.Ambient,
         sec.ExtraLight, sec.Tint.R, sec.Tint.G, sec.Tint.B, sec.Layer);
  sec.ColorMap = DashToEmpty(cmp);
  sec.Sound = DashToEmpty(snd);

  int32_t nvx = 0;
  SScanF(ReadMoxLine(f), "VXS %d", nvx);
  for (int i = 0; i < nvx; ++i) {
    ReadMoxRecordTo(f, line);
    TJKVertex* v = sec.NewVertex();
    SScanF(line, "%f %f %f", v->x, v->y, v->z);
  }

  int32_t nsf = 0;
  SScanF(ReadMoxLine(f), "SURFS %d", nsf);
  // Kept from surface to surface, so that a corner line costs no new list.
  std::vector<int> corners; // each corner's index in the surface, -1 for one left out
  for (int i = 0; i < nsf; ++i) {
    TJKSurface* sf = sec.surfaces.Add(sec.NewSurface());
    ReadMoxRecordTo(f, line);
    std::string mat = sf->Material;
    int32_t n = 0, adjSector = -1, adjSurface = -1;
    if (options.scales)
      SScanF(line, "%s %x %x %d %d %d %f %d %d %d %x %l %l", mat, sf->SurfFlags, sf->FaceFlags,
             sf->Geo, sf->Light, sf->Tex, sf->ExtraLight, n, adjSector, adjSurface, sf->AdjoinFlags,
             sf->UScale, sf->VScale);
    else
      SScanF(line, "%s %x %x %d %d %d %f %d %d %d %x", mat, sf->SurfFlags, sf->FaceFlags, sf->Geo,
             sf->Light, sf->Tex, sf->ExtraLight, n, adjSector, adjSurface, sf->AdjoinFlags);
    sf->Material = DashToEmpty(mat);
    if (options.adjoins && adjSector != -1 && adjSurface != -1)
      options.adjoins->push_back({sf, adjSector, adjSurface});

    ReadMoxLineTo(f, line);
    StripComment(line);
    TCornerValues values(line, n);
    std::string fault;
    corners.assign(static_cast<size_t>(std::max(n, 0)), -1);
    if (n > 0) {
      sf->Vertices->Reserve(n);
      sf->TXVertices->Reserve(n);
    }
    for (int c = 0; c < n; ++c) {
      const int32_t vx = values.Int();
      const float u = values.Single();
      const float v = values.Single();
      const float intensity = values.Single();
      // A corner on a vertex the sector does not have is left out, and the surface with it.
      if (vx < 0 || vx >= sec.vertices.Count()) {
        if (fault.empty())
          fault =
              Format("names vertex %d, beyond the sector's %d vertices", vx, sec.vertices.Count());
        continue;
      }
      const int at = sf->AddVertex(sec.vertices.GetItem(vx));
      TTXVertex* tx = sf->TXVertices->GetItem(at);
      tx->u = u;
      tx->v = v;
      tx->Intensity = intensity;
      corners[static_cast<size_t>(c)] = at;
    }
    float r = 0.0f, g = 0.0f, b = 0.0f;
    for (int c = 0; c < n && values.Triple(r, g, b); ++c) {
      if (const int at = corners[static_cast<size_t>(c)]; at >= 0) {
        TTXVertex* tx = sf->TXVertices->GetItem(at);
        tx->R = r;
        tx->G = g;
        tx->B = b;
      }
    }
    if (fault.empty() && sf->VertexCount() < 3)
      fault = Format("has only %d corners", sf->VertexCount());
    if (!fault.empty()) broken.push_back({sf, DroppedSurfaceText(owner, i, fault)});
  }
}

} // namespace mox
