// Where checked paths are recorded: the three result lists ALL, OK and NG.
#pragma once

#include <string>

namespace kestrow::engine {

// The three result lists. ALL holds every path the check was given (and every
// named path that did not exist), OK the sound archives, NG the damaged ones.
enum class ListId { All = 0, Ok = 1, Ng = 2 };

inline constexpr ListId kAllLists[] = {ListId::All, ListId::Ok, ListId::Ng};

// Receives the lines the check produces, in the order the checks happen.
// `reason` is what the archive test said about an NG path; it is for display
// only and never part of the line. An append that fails throws.
class ResultSink {
public:
    virtual ~ResultSink() = default;
    virtual void append(ListId list, std::string line, std::string reason = {}) = 0;
};

}  // namespace kestrow::engine
