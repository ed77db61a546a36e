#include "level/formats/MoxSectorReader.h"

#include "level/base/Exceptions.h"
#include "level/model/Sector.h"
#include "level/files/TextFile.h"
#include "level/base/TextUtils.h"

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

std::string DashToEmpty(std::string s) {
  if (s == "-") s.clear();
  return s;
}

} // namespace

std::string ReadMoxLine(TTextFile& f) {
  if (f.Eof()) throw EMoxError("Unexpected end of file");
  return f.Readln();
}

void ReadMoxSectorBody(TTextFile& f, TJKSector& sec, const TMoxSectorOptions& options) {
  std::string line = ReadMoxLine(f);
  std::string cmp = sec.ColorMap;
  std::string snd = sec.Sound;
  SScanF(line, "%s %s %f %x %f %f %f %f %f %d", cmp, snd, sec.Volume, sec.Flags, sec.Ambient,
         sec.ExtraLight, sec.Tint.R, sec.Tint.G, sec.Tint.B, sec.Layer);
  sec.ColorMap = DashToEmpty(cmp);
  sec.Sound = DashToEmpty(snd);

  int32_t nvx = 0;
  SScanF(ReadMoxLine(f), "VXS %d", nvx);
  for (int i = 0; i < nvx; ++i) {
    line = ReadMoxLine(f);
    TJKVertex* v = sec.NewVertex();
    SScanF(line, "%f %f %f", v->x, v->y, v->z);
  }

  int32_t nsf = 0;
  SScanF(ReadMoxLine(f), "SURFS %d", nsf);
  for (int i = 0; i < nsf; ++i) {
    TJKSurface* sf = sec.surfaces.Add(sec.NewSurface());
    line = ReadMoxLine(f);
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

    line = ReadMoxLine(f);
    StripComment(line);
    std::vector<std::string_view> w;
    SplitWords(line, w);
    if (n > 0 && w.size() < static_cast<size_t>(n) * 4)
      throw EConvertError("The corner line has too few values for " + std::to_string(n) +
                          " corners");
    size_t k = 0;
    for (int c = 0; c < n; ++c, k += 4) {
      TJKVertex* v = sec.vertices.GetItem(WordToInt(w[k]));
      const int at = sf->AddVertex(v);
      TTXVertex* tx = sf->TXVertices->GetItem(at);
      tx->u = WordToSingle(w[k + 1]);
      tx->v = WordToSingle(w[k + 2]);
      tx->Intensity = WordToSingle(w[k + 3]);
    }
    for (int c = 0; c < n && k + 3 <= w.size(); ++c, k += 3) {
      TTXVertex* tx = sf->TXVertices->GetItem(c);
      tx->R = WordToSingle(w[k]);
      tx->G = WordToSingle(w[k + 1]);
      tx->B = WordToSingle(w[k + 2]);
    }
  }
}

} // namespace mox
