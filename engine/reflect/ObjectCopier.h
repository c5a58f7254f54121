#pragma once

namespace engine {

class Object;
class World;

/// Copies an object tree for World::Instantiate: names, active flags, local poses and every
/// reflected component with its field values; references into the template tree are pointed at
/// the copies. Components of unreflected classes are skipped with a log line. Installed as the
/// world's copier at start-up.
class ObjectCopier {
  public:
    static Object* Copy(World& world, Object* original, Object* parent);
};

}  // namespace engine
