#pragma once

#include "lumictl/export.h"

class DisplayFunctioner;

// What every control set of a displayer holds: the displayer's functioner (not owned). Copying
// a set copies the pointer.
class LUMICTL_API ControlSetBase {
 public:
  bool SetDisplayFunctioner(DisplayFunctioner* functioner);

 protected:
  DisplayFunctioner* functioner_ = nullptr;
};
