#include "content/PieceTemplates.h"

void RegisterBoardTemplates(engine::World& /*world*/, std::vector<ObjectPoolItem>& /*pool*/) {}

void BuildBoardObjects(engine::World& /*world*/, FirstWorld& /*built*/) {}
