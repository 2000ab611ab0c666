// The program entry of a framework application: the application object is a global the program
// defines; everything else happens in RunApplication.
#include "vantor/cwinapp.h"

int main(int argc, char** argv) { return vt::fw::RunApplication(argc, argv); }
