#pragma once
// Test support of the Dark Forces import: LEV texts built in code, rooms as polygons of walls
// with adjoins between them.

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace moxtest {

// A number as the LEV files write them.
inline std::string DFNum(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

struct TDFTextWall {
  int v1 = 0;
  int v2 = 0;
  int mid = 0;
  int top = 0;
  int bot = 0;
  int adjoin = -1;
};

struct TDFTextSector {
  std::string name; // none when empty
  int ambient = 31;
  double floor = 0.0;
  double ceiling = -8.0;
  double second = 0.0;
  int floorTex = 0;
  int ceilTex = 0;
  unsigned flags = 0;
  int layer = 0;
  std::vector<std::pair<double, double>> vertices; // X, Z
  std::vector<TDFTextWall> walls;

  // Walls from each vertex in [first, first + n) to the next one, the last back to the first.
  TDFTextSector& Cycle(int first, int n) {
    for (int i = 0; i < n; ++i)
      walls.push_back({first + i, first + (i + 1) % n, 0, 0, 0, -1});
    return *this;
  }
  // Appends the points as vertices and a cycle of walls through them.
  TDFTextSector& Polygon(const std::vector<std::pair<double, double>>& pts) {
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), pts.begin(), pts.end());
    return Cycle(first, static_cast<int>(pts.size()));
  }
};

class TDFLevText {
public:
  std::vector<std::string> textures = {"DEFAULT.BM", "ROCK01.BM", "STEP.BM", "TOP.BM"};
  std::vector<TDFTextSector> sectors;

  TDFTextSector& Add(const std::vector<std::pair<double, double>>& pts, double floor = 0.0,
                     double ceiling = -8.0) {
    TDFTextSector& s = sectors.emplace_back();
    s.floor = floor;
    s.ceiling = ceiling;
    s.Polygon(pts);
    return s;
  }

  std::string Text() const {
    std::string t = "LEV 2.1\r\nLEVELNAME TEST\r\nPARALLAX 1024.0 1024.0\r\n\r\nTEXTURES " +
                    std::to_string(textures.size()) + "\r\n";
    for (size_t i = 0; i < textures.size(); ++i)
      t += " TEXTURE: " + textures[i] + "  # " + std::to_string(i) + "\r\n";
    t += "\r\nNUMSECTORS " + std::to_string(sectors.size()) + "\r\n\r\n";
    for (size_t i = 0; i < sectors.size(); ++i) {
      const TDFTextSector& s = sectors[i];
      t += "SECTOR " + std::to_string(i) + "\r\n NAME" + (s.name.empty() ? "" : " " + s.name) +
           "\r\n AMBIENT " + std::to_string(s.ambient) + "\r\n FLOOR TEXTURE " +
           std::to_string(s.floorTex) + " 0.00 0.00 0\r\n FLOOR ALTITUDE " + DFNum(s.floor) +
           "\r\n CEILING TEXTURE " + std::to_string(s.ceilTex) +
           " 0.00 0.00 0\r\n CEILING ALTITUDE " + DFNum(s.ceiling) + "\r\n SECOND ALTITUDE " +
           DFNum(s.second) + "\r\n FLAGS " + std::to_string(s.flags) + " 0 0\r\n LAYER " +
           std::to_string(s.layer) + "\r\n VERTICES " + std::to_string(s.vertices.size()) + "\r\n";
      for (const auto& [x, z] : s.vertices)
        t += "  X: " + DFNum(x) + " Z: " + DFNum(z) + "\r\n";
      t += " WALLS " + std::to_string(s.walls.size()) + "\r\n";
      for (const TDFTextWall& w : s.walls)
        t += "  WALL LEFT: " + std::to_string(w.v1) + " RIGHT: " + std::to_string(w.v2) +
             " MID: " + std::to_string(w.mid) + " 0.00 0.00 0 TOP: " + std::to_string(w.top) +
             " 0.00 0.00 0 BOT: " + std::to_string(w.bot) +
             " 0.00 0.00 0 SIGN: -1 0.00 0.00 ADJOIN: " + std::to_string(w.adjoin) +
             " MIRROR: -1 WALK: -1 FLAGS: 0 0 0 LIGHT: 0\r\n";
      t += "\r\n";
    }
    return t;
  }
};

// Points of a convex polygon of n corners about (cx, cz), clockwise on the map plane as the
// outer cycle of a Dark Forces sector runs.
inline std::vector<std::pair<double, double>> RegularPolygon(int n, double cx, double cz,
                                                             double radius) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < n; ++i) {
    const double a = -2.0 * 3.14159265358979323846 * i / n;
    pts.emplace_back(cx + radius * std::cos(a), cz + radius * std::sin(a));
  }
  return pts;
}

// A square from (x, z) of side `side`, clockwise.
inline std::vector<std::pair<double, double>> Square(double x, double z, double side) {
  return {{x, z}, {x, z + side}, {x + side, z + side}, {x + side, z}};
}

// Two rooms of 8 by 8 side by side along X, the first from floor 0 to ceiling -8 and the second
// at the altitudes given, joined through the first's wall 2 and the second's wall 0 (both at
// X 8).
inline void TwoRooms(TDFLevText& lev, double floor, double ceiling) {
  lev.Add(Square(0, 0, 8), 0, -8);
  lev.Add(Square(8, 0, 8), floor, ceiling);
  lev.sectors[0].walls[2].adjoin = 1;
  lev.sectors[1].walls[0].adjoin = 0;
}

// Three rooms of 8 by 8 in a row along X, from floor 0 to ceiling -8, the middle one at the
// altitudes given; each joined to the next through its wall 2 and the next one's wall 0.
inline void ThreeRooms(TDFLevText& lev, double floor, double ceiling) {
  lev.Add(Square(0, 0, 8), 0, -8);
  lev.Add(Square(8, 0, 8), floor, ceiling);
  lev.Add(Square(16, 0, 8), 0, -8);
  for (int k = 0; k < 2; ++k) {
    lev.sectors[static_cast<size_t>(k)].walls[2].adjoin = k + 1;
    lev.sectors[static_cast<size_t>(k) + 1].walls[0].adjoin = k;
  }
}

// A level of nx by ny cells of 64 units, each cell's sides split at their middles so that
// neighbours share half sides, in three kinds by (i + j) % 3: a plain square sector, a square
// with a square pillar, and an L-shaped sector with a square one in its notch. Every wall
// adjoins the sector on its other side; floors step by 2 units from cell to cell. A third of the
// cells make two sectors, so 30 by 25 cells give 1,000 sectors, half of them not convex.
inline void GenerateDFGrid(TDFLevText& lev, int nx, int ny) {
  using TPt = std::pair<double, double>;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const double x = 64.0 * i, z = 64.0 * j;
      const auto at = [x, z](double dx, double dz) { return TPt{x + dx, z + dz}; };
      const double floor = -2.0 * ((i + 2 * j) % 4);
      const int kind = (i + j) % 3;
      if (kind == 0) {
        lev.Add({at(0, 0), at(0, 32), at(0, 64), at(32, 64), at(64, 64), at(64, 32), at(64, 0),
                 at(32, 0)},
                floor, -32);
      } else if (kind == 1) {
        lev.Add({at(0, 0), at(0, 32), at(0, 64), at(32, 64), at(64, 64), at(64, 32), at(64, 0),
                 at(32, 0)},
                floor, -32)
            .Polygon({at(24, 24), at(40, 24), at(40, 40), at(24, 40)});
      } else {
        lev.Add({at(0, 0), at(0, 32), at(0, 64), at(32, 64), at(32, 32), at(64, 32), at(64, 0),
                 at(32, 0)},
                floor, -32);
        lev.Add({at(32, 32), at(32, 64), at(64, 64), at(64, 32)}, floor - 4, -28);
      }
    }
  // Each wall adjoins the sector whose wall runs the other way between the same points.
  std::map<std::pair<TPt, TPt>, int> owner;
  for (size_t k = 0; k < lev.sectors.size(); ++k)
    for (const TDFTextWall& w : lev.sectors[k].walls)
      owner[{lev.sectors[k].vertices[w.v1], lev.sectors[k].vertices[w.v2]}] = static_cast<int>(k);
  for (TDFTextSector& s : lev.sectors)
    for (TDFTextWall& w : s.walls)
      if (const auto it = owner.find({s.vertices[w.v2], s.vertices[w.v1]}); it != owner.end())
        w.adjoin = it->second;
}

} // namespace moxtest
