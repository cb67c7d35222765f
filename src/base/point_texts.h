#ifndef BASE_POINT_TEXTS_H_
#define BASE_POINT_TEXTS_H_

#include <string>

/// The texts of one point as a file holds them or the link carries them.
/// Each reader says which of them it fills.
struct PointTexts {
  std::string number;
  std::string north;
  std::string east;
  std::string elevation;
  std::string description;
};

#endif  // BASE_POINT_TEXTS_H_
