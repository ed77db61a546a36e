#include "level/formats/level/MoxSectorReader.h"

#include "level/base/Exceptions.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/TextFile.h"
#include "level/formats/level/FormatWords.h"
#include "level/model/Sector.h"
#include "level/model/ValueRanges.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace mox {

namespace {

std::string Quoted(std::string_view w, const char* what) {
  std::string text = "'";
  text.append(w);
  text.append("' is not a valid ");
  text.append(what);
  text.append(" value");
  return text;
}
std::string NotAnInteger(std::string_view w) {
  return Quoted(w, "integer");
}
std::string NotAFloat(std::string_view w) {
  return Quoted(w, "floating point");
}

// One corner of a corner line: its vertex, texture coordinates and light.
struct TCornerIn {
  int32_t vx = 0;
  float u = 0.0f;
  float v = 0.0f;
  float intensity = 0.0f;
};

// The values of a surface's corner line, read word by word with each number converted where it
// stands. The line must hold at least four values per corner; a line short of them raises that
// ("The corner line has too few values ...") before any corner is taken from it, even when one
// of its values is also no number.
class TCornerValues {
public:
  TCornerValues(std::string_view line, int corners) : line_(line), words_(line), n_(corners) {}

  // The corners' values, up to the first that is no number; `failure` then says which.
  void Corners(std::vector<TCornerIn>& out, std::string& failure) {
    out.clear();
    for (int c = 0; c < n_; ++c) {
      TCornerIn in;
      if (!Int(in.vx, failure) || !Single(in.u, failure) || !Single(in.v, failure) ||
          !Single(in.intensity, failure)) {
        CheckCount();
        return;
      }
      out.push_back(in);
    }
  }
  // The next three words, when the line has three more; each a number.
  bool Triple(float& a, float& b, float& c) {
    TWordReader probe = words_;
    for (int k = 0; k < 3; ++k)
      if (probe.Word().empty()) return false;
    std::string failure;
    if (!Single(a, failure) || !Single(b, failure) || !Single(c, failure))
      throw EConvertError(failure);
    return true;
  }

private:
  bool Int(int32_t& i, std::string& failure) {
    const TWordReader at = Next();
    if (words_.Int(i)) return true;
    failure = NotAnInteger(TWordReader(at).Word());
    return false;
  }
  bool Single(float& f, std::string& failure) {
    const TWordReader at = Next();
    if (words_.Single(f)) return true;
    failure = NotAFloat(TWordReader(at).Word());
    return false;
  }
  // The words run out before the corners' values do: the line is short.
  TWordReader Next() {
    if (words_.AtEnd()) TooFew();
    return words_;
  }
  void CheckCount() const {
    TWordReader all(line_);
    size_t count = 0;
    while (!all.Word().empty())
      ++count;
    if (count < static_cast<size_t>(n_) * 4) TooFew();
  }
  [[noreturn]] void TooFew() const {
    throw EConvertError("The corner line has too few values for " + std::to_string(n_) +
                        " corners");
  }

  std::string_view line_;
  TWordReader words_;
  int n_;
};

std::string DashToEmpty(std::string s) {
  if (IsMoxNoName(s)) s.clear();
  return s;
}

} // namespace

std::string ReadMoxLine(TTextFile& f) {
  std::string spill;
  return std::string(ReadMoxLineView(f, spill));
}

std::string_view ReadMoxLineView(TTextFile& f, std::string& spill) {
  if (f.Eof()) throw EMoxError("Unexpected end of file");
  return f.ReadlnView(spill);
}

std::string ReadMoxRecord(TTextFile& f) {
  std::string spill;
  return std::string(ReadMoxRecordView(f, spill));
}

std::string_view ReadMoxRecordView(TTextFile& f, std::string& spill) {
  const std::string_view line = ReadMoxLineView(f, spill);
  if (IsMoxEndLine(TrimBlanks(line)))
    throw EMoxError("Unexpected END: the list holds fewer entries than its count");
  return line;
}

void ReadMoxSectorBody(TTextFile& f, TJKSector& sec, const TMoxSectorOptions& options,
                       const std::string& owner, TBrokenSurfaces& broken) {
  // Lines are looked at where the file's buffer holds them.
  std::string spill;
  std::string_view line = ReadMoxRecordView(f, spill);
  std::string cmp = sec.ColorMap;
  std::string snd = sec.Sound;
  TScanWords(line)
      .Str(cmp)
      .Str(snd)
      .Double(sec.Volume)
      .Hex(sec.Flags)
      .Double(sec.Ambient)
      .Double(sec.ExtraLight)
      .Double(sec.Tint.R)
      .Double(sec.Tint.G)
      .Double(sec.Tint.B)
      .Int(sec.Layer);
  sec.ColorMap = DashToEmpty(cmp);
  sec.Sound = DashToEmpty(snd);

  int32_t nvx = 0;
  SScanF(ReadMoxLine(f), "VXS %d", nvx);
  for (int i = 0; i < nvx; ++i) {
    line = ReadMoxRecordView(f, spill);
    TJKVertex* v = sec.NewVertex();
    TScanWords(line).Double(v->x).Double(v->y).Double(v->z);
  }

  int32_t nsf = 0;
  SScanF(ReadMoxLine(f), "SURFS %d", nsf);
  // Kept from surface to surface, so that a corner line costs no new list.
  std::vector<int> corners; // each corner's index in the surface, -1 for one left out
  std::vector<TCornerIn> cornersIn;
  for (int i = 0; i < nsf; ++i) {
    TJKSurface* sf = sec.surfaces.Add(sec.NewSurface());
    std::string fault;
    try {
      line = ReadMoxRecordView(f, spill);
      std::string mat = sf->Material;
      int32_t n = 0, adjSector = -1, adjSurface = -1;
      TScanWords words(line);
      words.Str(mat)
          .Hex(sf->SurfFlags)
          .Hex(sf->FaceFlags)
          .Int(sf->Geo)
          .Int(sf->Light)
          .Int(sf->Tex)
          .Double(sf->ExtraLight)
          .Int(n)
          .Int(adjSector)
          .Int(adjSurface)
          .Hex(sf->AdjoinFlags);
      if (options.scales) words.Single(sf->UScale).Single(sf->VScale);
      // A mode the game does not draw is kept as the file holds it, and warned about.
      if (!ModesFault(sf->Geo, sf->Light, sf->Tex).empty())
        WarnOfModes(Format("Line %d: %s surface %d", f.LineNo, owner, i), sf->Geo, sf->Light,
                    sf->Tex);
      sf->Material = DashToEmpty(mat);
      if (options.adjoins && adjSector != -1 && adjSurface != -1)
        options.adjoins->push_back({sf, adjSector, adjSurface});

      line = ReadMoxLineView(f, spill);
      line = line.substr(0, line.find('#'));
      TCornerValues values(line, n);
      std::string failure;
      values.Corners(cornersIn, failure);
      corners.assign(static_cast<size_t>(std::max(n, 0)), -1);
      if (n > 0) {
        sf->Vertices->Reserve(n);
        sf->TXVertices->Reserve(n);
      }
      for (size_t c = 0; c < cornersIn.size(); ++c) {
        const TCornerIn& in = cornersIn[c];
        // A corner on a vertex the sector does not have is left out, and the surface with it.
        if (in.vx < 0 || in.vx >= sec.vertices.Count()) {
          if (fault.empty())
            fault = Format("names vertex %d, beyond the sector's %d vertices", in.vx,
                           sec.vertices.Count());
          continue;
        }
        const int at = sf->AddVertex(sec.vertices.GetItem(in.vx));
        TTXVertex* tx = sf->TXVertices->GetItem(at);
        tx->u = in.u;
        tx->v = in.v;
        tx->Intensity = in.intensity;
        corners[c] = at;
      }
      // The corners before a value that is no number are kept, as they were read before it.
      if (!failure.empty()) throw EConvertError(failure);
      float r = 0.0f, g = 0.0f, b = 0.0f;
      for (int c = 0; c < n && values.Triple(r, g, b); ++c) {
        if (const int at = corners[static_cast<size_t>(c)]; at >= 0) {
          TTXVertex* tx = sf->TXVertices->GetItem(at);
          tx->R = r;
          tx->G = g;
          tx->B = b;
        }
      }
      // The normal is worked out while the surface is at hand.
      if (options.normals) sf->ReCalc();
      if (fault.empty() && sf->VertexCount() < 3)
        fault = Format("has only %d corners", sf->VertexCount());
    } catch (...) {
      // A surface whose lines the error cut off goes with the others the reader cannot keep.
      if (fault.empty() && sf->VertexCount() < 3)
        fault = Format("has only %d corners", sf->VertexCount());
      if (!fault.empty()) broken.push_back({sf, DroppedSurfaceText(owner, i, fault)});
      throw;
    }
    if (!fault.empty()) broken.push_back({sf, DroppedSurfaceText(owner, i, fault)});
  }
}

} // namespace mox
