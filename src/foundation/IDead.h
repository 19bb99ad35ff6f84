#pragma once

// Something that can leave the board: a piece, a cell or an effect goes back to its pool (and
// whatever else its kind does when it goes). Its one operation is named after the interface without
// the leading I.
class IDead {
public:
    virtual ~IDead() = default;
    virtual void Dead() = 0;

protected:
    IDead() = default;
    IDead(const IDead&) = default;
    IDead& operator=(const IDead&) = default;
};
