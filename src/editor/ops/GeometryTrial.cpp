#include "editor/ops/GeometryTrial.h"

#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <exception>
#include <functional>
#include <set>
#include <utility>

namespace mox {

namespace {

int g_running = 0;

// While a trial's operation runs: nothing is recorded for undo, no view is told, and the
// operations know that they run inside a trial.
class TTrialRun {
public:
  TTrialRun()
      : notify_(LevelHooks().Notify), undo_(LevelHooks().Undo), preview_(LevelHooks().Preview) {
    LevelHooks().Notify = nullptr;
    LevelHooks().Undo = nullptr;
    LevelHooks().Preview = nullptr;
    ++g_running;
  }
  ~TTrialRun() {
    --g_running;
    LevelHooks().Notify = notify_;
    LevelHooks().Undo = undo_;
    LevelHooks().Preview = preview_;
  }
  TTrialRun(const TTrialRun&) = delete;
  TTrialRun& operator=(const TTrialRun&) = delete;

private:
  TUndoSuspend suspend_;
  ILevelNotify* notify_;
  IUndoRecorder* undo_;
  IPreviewHooks* preview_;
};

// Two vertices of the sector by their indexes, the objects in order.
std::pair<const TJKVertex*, const TJKVertex*> VertexPair(const TJKSector* s, int a, int b) {
  const TJKVertex* p = s->vertices.GetItem(a);
  const TJKVertex* q = s->vertices.GetItem(b);
  return std::less<const TJKVertex*>()(p, q) ? std::make_pair(p, q) : std::make_pair(q, p);
}

// The position of the sector in its level.
int PositionIn(const TJKLevel& level, const TJKSector* sector) {
  const int n = sector->num;
  if (n >= 0 && n < level.sectors.Count() && level.sectors.GetItem(n) == sector) return n;
  return level.sectors.IndexOf(sector);
}

} // namespace

TGeometryTrial::TGeometryTrial(const TJKLevel& level, const std::vector<const TJKSector*>& sectors,
                               int rings)
    : level_(level), scratch_(std::make_unique<TJKLevel>()) {
  TJKLevel& scratch = *scratch_;
  scratch.MotsFormat = level.MotsFormat;
  scratch.PPU = level.PPU;
  // The sectors an operation adds get IDs that no copy has.
  scratch.NextID = level.NextID;
  // The sectors, ring by ring.
  std::vector<const TJKSector*> reached;
  const auto reach = [&](const TJKSector* s) {
    if (!s || s->level != &level || sectors_.count(s)) return;
    sectors_[s] = nullptr;
    reached.push_back(s);
  };
  for (const TJKSector* s : sectors)
    reach(s);
  for (size_t from = 0, ring = 0; ring < static_cast<size_t>(rings); ++ring) {
    const size_t to = reached.size();
    for (size_t i = from; i < to; ++i)
      for (const TJKSurface* f : reached[i]->surfaces)
        if (f->Adjoin) reach(f->Adjoin->sector);
    from = to;
  }
  for (const TJKSector* s : reached) {
    TJKSector* c = scratch.sectors.Add(scratch.NewSector());
    sectors_[s] = c;
    positions_[s->ID] = PositionIn(level, s);
    c->Assign(*s);
    c->ID = s->ID;
    c->num = s->num;
    c->mark = s->mark;
    std::unordered_map<const TVertex*, TJKVertex*> vertices;
    for (const TJKVertex* v : s->vertices) {
      TJKVertex* w = c->NewVertex();
      w->x = v->x;
      w->y = v->y;
      w->z = v->z;
      w->num = v->num;
      w->mark = v->mark;
      vertices[v] = w;
    }
    for (const TJKSurface* f : s->surfaces) {
      TJKSurface* g = c->surfaces.Add(c->NewSurface());
      surfaces_[f] = g;
      g->AdjoinFlags = f->AdjoinFlags;
      g->Material = f->Material;
      g->SurfFlags = f->SurfFlags;
      g->FaceFlags = f->FaceFlags;
      g->Geo = f->Geo;
      g->Light = f->Light;
      g->Tex = f->Tex;
      g->ExtraLight = f->ExtraLight;
      g->mark = f->mark;
      g->RenderID = f->RenderID;
      g->num = f->num;
      g->nadj = f->nadj;
      g->UScale = f->UScale;
      g->VScale = f->VScale;
      g->normal = f->normal;
      for (int k = 0; k < f->VertexCount(); ++k) {
        const auto at = vertices.find(f->Vertices->GetItem(k));
        if (at == vertices.end()) {
          exact_ = false;
          continue;
        }
        const int corner = g->AddVertex(at->second);
        TTXVertex* t = g->TXVertices->GetItem(corner);
        t->Assign(*f->TXVertices->GetItem(k));
        t->num = f->TXVertices->GetItem(k)->num;
      }
    }
  }
  for (const auto& [real, copy] : surfaces_)
    if (real->Adjoin) {
      const auto at = surfaces_.find(real->Adjoin);
      if (at != surfaces_.end()) copy->Adjoin = at->second;
    }
}

TGeometryTrial::~TGeometryTrial() = default;

TJKSector* TGeometryTrial::Copy(const TJKSector* sector) const {
  const auto at = sectors_.find(sector);
  return at == sectors_.end() ? nullptr : at->second;
}

TJKSurface* TGeometryTrial::Copy(const TJKSurface* surface) const {
  const auto at = surfaces_.find(surface);
  return at == surfaces_.end() ? nullptr : at->second;
}

std::string TGeometryTrial::Fault(const std::function<void()>& op) {
  // A copy that is not exact could give a fault the level would not have.
  if (!exact_) return {};
  TJKLevel& scratch = *scratch_;
  // A copy's own fault is the level's already, not the operation's; and so are its vertices that
  // the JKL writes as one already (at one place, as a door closed to its floor has them).
  std::unordered_map<int, bool> faulty;
  std::set<std::pair<const TJKVertex*, const TJKVertex*>> joined;
  for (const TJKSector* c : scratch.sectors) {
    faulty[c->ID] = !SectorGeometryFault(*c, positions_[c->ID]).empty();
    for (const auto& [a, b] : JoinedVertexPairs(c, true))
      joined.insert(VertexPair(c, a, b));
  }
  try {
    TTrialRun run;
    op();
  } catch (const std::exception&) {
    return {};
  }
  int added = level_.sectors.Count();
  for (const TJKSector* c : scratch.sectors) {
    const auto copied = positions_.find(c->ID);
    const int position = copied == positions_.end() ? added++ : copied->second;
    if (copied != positions_.end() && faulty[c->ID]) continue;
    if (std::string fault = SectorGeometryFault(*c, position); !fault.empty()) return fault;
    // Two vertices the operation brings that near, at one place or not, would come back from the
    // JKL as one.
    for (const auto& [a, b] : JoinedVertexPairs(c, true))
      if (!joined.count(VertexPair(c, a, b)))
        return Format("Sector %d vertices %d and %d lie within %s of each other: the JKL would "
                      "write them as one vertex",
                      position, a, b, kJklJoinDistanceText);
  }
  return {};
}

bool TGeometryTrial::Running() {
  return g_running > 0;
}

bool TrialKeepsWritable(TGeometryTrial& trial, const std::function<void()>& op, const char* verb) {
  const std::string fault = trial.Fault(op);
  if (fault.empty()) return true;
  PanMessage(mkError, std::string("Can't ") + verb + " - " + fault);
  return false;
}

} // namespace mox
