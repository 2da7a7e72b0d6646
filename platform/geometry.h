// Points and rectangles in device units: pixels on the screen, printer units on paper.
#pragma once

namespace platform {

struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point&) const = default;
    Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
};

struct Size {
    int width = 0;
    int height = 0;

    bool operator==(const Size&) const = default;
};

// Covers left <= x < right and top <= y < bottom.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Rect at(Point origin, Size size) {
        return {origin.x, origin.y, origin.x + size.width, origin.y + size.height};
    }

    bool operator==(const Rect&) const = default;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Point origin() const { return {left, top}; }
    Size size() const { return {width(), height()}; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(Point point) const {
        return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
    }

    Rect inset(int amount) const { return {left + amount, top + amount, right - amount, bottom - amount}; }
    Rect normalized() const {
        return {lesser(left, right), lesser(top, bottom), greater(left, right), greater(top, bottom)};
    }
    Rect intersected(Rect other) const {
        return {greater(left, other.left), greater(top, other.top), lesser(right, other.right),
                lesser(bottom, other.bottom)};
    }
    Rect united(Rect other) const {
        if (empty()) return other;
        if (other.empty()) return *this;
        return {lesser(left, other.left), lesser(top, other.top), greater(right, other.right),
                greater(bottom, other.bottom)};
    }

private:
    static int lesser(int a, int b) { return a < b ? a : b; }
    static int greater(int a, int b) { return a > b ? a : b; }
};

}  // namespace platform
