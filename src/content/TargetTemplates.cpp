#include "content/PieceTemplates.h"

void RegisterTargetTemplates(engine::World& /*world*/, std::vector<ObjectPoolItem>& /*pool*/) {}
