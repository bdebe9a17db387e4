// Where checked paths are recorded: the three result lists ALL, OK and NG.
#pragma once

#include <string>

namespace kestrow::engine {

// The three result lists. ALL holds every path the check was given (and every
// named path that did not exist), OK the sound archives, NG the damaged ones.
enum class ListId { All = 0, Ok = 1, Ng = 2 };

inline constexpr ListId kAllLists[] = {ListId::All, ListId::Ok, ListId::Ng};

// What is kept beside an NG line, never part of it.
struct NgNote {
    std::string reason;         // what the archive test said, for display
    std::string absolute = {};  // the path as an absolute path (empty: the line is one)
};

// Receives the lines the check produces, in the order the checks happen. The
// note counts for NG lines only. An append that fails throws.
class ResultSink {
public:
    virtual ~ResultSink() = default;
    virtual void append(ListId list, std::string line, NgNote note = {}) = 0;
};

}  // namespace kestrow::engine
