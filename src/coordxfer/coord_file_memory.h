#ifndef COORDXFER_COORD_FILE_MEMORY_H_
#define COORDXFER_COORD_FILE_MEMORY_H_

#include <cstdint>

/// What a coordinate or figure job leaves for the next one: the PC
/// coordinate file's first and last point as the last job left them (0 at
/// program start); a figure receive starts from the first. The program holds
/// one for the whole run.
struct CoordFileMemory {
  int32_t coordFileFirstPoint = 0;
  int32_t coordFileLastPoint = 0;
};

#endif  // COORDXFER_COORD_FILE_MEMORY_H_
