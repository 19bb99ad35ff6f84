#include "content/PieceTemplates.h"

void RegisterMonsterTemplates(engine::World& /*world*/, std::vector<ObjectPoolItem>& /*pool*/) {}
