#pragma once
// Wall-clock time since this process started, for start-up figures in the log.
namespace engine {

// Milliseconds since the process started. The program's own clock starts at its first static
// initialiser; the library loading before that is counted as the CPU time the process had used
// by then (the same on an idle machine; less than the wall time when the machine is busy).
double MillisecondsSinceProcessStart();

}  // namespace engine
