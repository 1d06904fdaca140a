#pragma once

#include <cstdint>

// An integer rectangle. Right and bottom are exclusive: a point is inside when
// left <= x < right and top <= y < bottom.
struct CVokRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    CVokRect& Set(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
        return *this;
    }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Contains(int32_t x, int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }

    // The smallest rectangle holding both; an empty rectangle still stretches the result.
    static CVokRect Union(const CVokRect& a, const CVokRect& b)
    {
        CVokRect r;
        r.left = a.left < b.left ? a.left : b.left;
        r.top = a.top < b.top ? a.top : b.top;
        r.right = a.right > b.right ? a.right : b.right;
        r.bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
        return r;
    }
    static void Copy(CVokRect& destination, const CVokRect& source) { destination = source; }

    friend bool operator==(const CVokRect&, const CVokRect&) = default;
};

struct CVokPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const CVokPoint&, const CVokPoint&) = default;
};

inline CVokPoint& VokSetPoint(CVokPoint& point, int32_t x, int32_t y)
{
    point.x = x;
    point.y = y;
    return point;
}
