#pragma once
// The objective's tiles (objective_tiles.h) as the script state keeps them between two
// frames: what finding them has done so far (objective_work.h), made on the first look.
//
// A cache, never saved and never part of a state's equality: a copied state starts an
// empty one (its lists live at other addresses), a moved one takes it along.
#include <memory>

namespace vt {

struct ObjectiveWork;

struct ObjectiveCache {
  std::unique_ptr<ObjectiveWork> work;

  ObjectiveCache();
  ~ObjectiveCache();
  ObjectiveCache(const ObjectiveCache&);
  ObjectiveCache(ObjectiveCache&&) noexcept;
  ObjectiveCache& operator=(const ObjectiveCache&);
  ObjectiveCache& operator=(ObjectiveCache&&) noexcept;
  bool operator==(const ObjectiveCache&) const { return true; }
};

}  // namespace vt
