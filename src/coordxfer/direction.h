#ifndef COORDXFER_DIRECTION_H_
#define COORDXFER_DIRECTION_H_

/// Which way a coordinate or figure job moves points.
enum class Direction { Send, Receive };

#endif  // COORDXFER_DIRECTION_H_
