// vexor: the main program.
#include "ProgramStart.h"

int main(int argc, char** argv) { return vx::RunVexor(argc, argv); }
