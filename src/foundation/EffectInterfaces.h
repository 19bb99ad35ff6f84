#pragma once

// What a droplet or a skill can do to a piece or a cell. One operation each, named after the
// interface without the leading I.

// Take one hit: an enemy target loses a level.
class IDamage {
public:
    virtual ~IDamage() = default;
    virtual void Damage() = 0;
};

// Take one healing hit: an ally target gains a level.
class IHeal {
public:
    virtual ~IHeal() = default;
    virtual void Heal() = 0;
};

// Do the piece's effect: a monster's skill, at most once per turn.
class IDoEffect {
public:
    virtual ~IDoEffect() = default;
    virtual void DoEffect() = 0;
};

// Announce that this target or cell counts as collected.
class ICollectItem {
public:
    virtual ~ICollectItem() = default;
    virtual void CollectItem() = 0;
};
