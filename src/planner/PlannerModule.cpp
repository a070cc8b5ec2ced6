// The entry point of the planner module, which the program loads on the first Tools > Planner.
#include "planner/Planner.h"

extern "C" orvelan::TPlannerWindow* OrvelanCreatePlanner(QWidget* parent) {
  return new orvelan::TPlanner(parent);
}
