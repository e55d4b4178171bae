// Linked into the test binaries and the game of the sanitizer build only.
//
// The window and graphics stack loads its drivers at run time and unloads
// them when it shuts down; the leak check runs at exit, after that, and can
// no longer say which library a driver's leak came from, so it could not be
// told apart from one of ours. Defining dlclose in the executable takes the
// place of the C library's for every library of the process: nothing is
// unloaded, and every leak report names its library.
extern "C" int dlclose(void*) { return 0; }
