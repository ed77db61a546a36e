// The layer numbers held by the undo records, read and rewritten in place when the level's
// layers are renumbered.

#include "editor/undo/SnapshotRecords.h"
#include "editor/undo/Undo.h"

#include <algorithm>

namespace mox {

namespace {

// The layer of the record at the start of a snapshot block, none for a block without one.
template <class Rec>
std::optional<int> LeadingLayer(const std::vector<uint8_t>& data, Rec (*read)(TByteReader&)) {
  if (data.empty()) return std::nullopt;
  TByteReader r(data);
  return read(r).Layer;
}

// Rewrites the record at the start of the block with another layer; the rest stays as it is.
template <class Rec>
void SetLeadingLayer(std::vector<uint8_t>& data, int layer, Rec (*read)(TByteReader&),
                     void (*write)(TByteWriter&, const Rec&)) {
  if (data.empty()) return;
  TByteReader r(data);
  Rec rec = read(r);
  rec.Layer = layer;
  TByteWriter w;
  write(w, rec);
  std::copy(w.Bytes().begin(), w.Bytes().end(), data.begin());
}

} // namespace

std::optional<int> TLightUndo::StoredLayer() const {
  return LeadingLayer(data, ReadLightRec);
}
void TLightUndo::SetStoredLayer(int layer) {
  SetLeadingLayer(data, layer, ReadLightRec, WriteLightRec);
}

std::optional<int> TThingUndo::StoredLayer() const {
  return LeadingLayer(data, ReadThingRec);
}
void TThingUndo::SetStoredLayer(int layer) {
  SetLeadingLayer(data, layer, ReadThingRec, WriteThingRec);
}

std::optional<int> TSecValUndo::StoredLayer() const {
  return LeadingLayer(data, ReadSectorRec);
}
void TSecValUndo::SetStoredLayer(int layer) {
  SetLeadingLayer(data, layer, ReadSectorRec, WriteSectorRec);
}

bool RemapUndoLayers(const std::vector<int>& layerMap) {
  const int n = static_cast<int>(layerMap.size());
  // Visits every change whose stored layer lies within the map, with its new number.
  const auto each = [&](auto&& visit) {
    for (const auto& rec : UndoStack)
      for (TUndoObjList TUndoRec::*list :
           {&TUndoRec::scgchanges, &TUndoRec::scvchanges, &TUndoRec::ltchanges,
            &TUndoRec::thchanges, &TUndoRec::cgchanges}) {
        const TUndoObjList& l = (*rec).*list;
        for (int i = 0; i < l.Count(); ++i) {
          TUndoChange* change = l.GetObj(i);
          const std::optional<int> layer = change->StoredLayer();
          if (layer && *layer >= 0 && *layer < n)
            visit(*change, layerMap[static_cast<size_t>(*layer)]);
        }
      }
  };
  bool dropped = false;
  each([&](TUndoChange&, int to) { dropped = dropped || to < 0; });
  if (dropped) {
    ClearUndoBuffer();
    return false;
  }
  each([](TUndoChange& change, int to) { change.SetStoredLayer(to); });
  return true;
}

} // namespace mox
