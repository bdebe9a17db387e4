// While a box is open the normal arrow shows, even over the checking hourglass.
#pragma once

namespace kestrow::ui {

// Puts the arrow on top of the program's cursor stack for its lifetime.
class ArrowCursor {
public:
    ArrowCursor();
    ~ArrowCursor();
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};

}  // namespace kestrow::ui
