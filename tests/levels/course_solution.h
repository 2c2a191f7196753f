// The solution scripts kept next to the course descriptions (tools/levels/courses): touches and
// waits as a child gives them, in the harness's script lines.
#pragma once

#include <string>

// "levelNN.solution", the course's own solution, played with the whole-canvas car. With a car
// name ("full_body", "small_blob", "tall_top_heavy"), "levelNN.<car>.solution" when the course has
// one for that car, and the course's own solution otherwise. Empty when there is none.
std::string courseSolution(int level, const std::string& car = "");
