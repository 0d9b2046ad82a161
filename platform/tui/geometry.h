// Points and rectangles in character cells. A rectangle runs from `a` (inclusive) to `b`
// (exclusive), so its size is b - a.
#pragma once

#include <algorithm>

namespace tui {

// Serves as a position and as a size; differences may be negative.
struct Point {
  int x = 0;
  int y = 0;
  friend Point operator+(Point p, Point q) { return {p.x + q.x, p.y + q.y}; }
  friend Point operator-(Point p, Point q) { return {p.x - q.x, p.y - q.y}; }
  friend bool operator==(Point p, Point q) = default;
};

// The corners are not put in order, so Width and Height can be negative; a default Rect is empty.
struct Rect {
  Point a;
  Point b;

  Rect() = default;
  Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  Rect(Point top_left, Point bottom_right) : a(top_left), b(bottom_right) {}

  int Width() const { return b.x - a.x; }
  int Height() const { return b.y - a.y; }
  Point Size() const { return b - a; }
  bool Empty() const { return a.x >= b.x || a.y >= b.y; }
  // {2, 1, 5, 3} holds columns 2 to 4 and rows 1 to 2, so adjoining rectangles share no cell.
  bool Contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  Rect Moved(int dx, int dy) const { return {a.x + dx, a.y + dy, b.x + dx, b.y + dy}; }
  // Moves every side, so the width changes by twice dx; negative values shrink.
  Rect Grown(int dx, int dy) const { return {a.x - dx, a.y - dy, b.x + dx, b.y + dy}; }
  // Rectangles apart give crossed corners, which Empty() reports: columns 0-3 and 5-8 yield a.x 5,
  // b.x 3.
  Rect Intersection(const Rect& r) const {
    return {std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x), std::min(b.y, r.b.y)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tui
