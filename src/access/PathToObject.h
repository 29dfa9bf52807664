// Maps a ground path of a program to the object it denotes in an object
// base, or to UndefinedObject when the base holds no such object.
#pragma once

#include "language/vocabulary/InternalName.h"

namespace tarno {

class OM;
class Path;

InternalName pathToObject(OM* om, Path* path);

}  // namespace tarno
