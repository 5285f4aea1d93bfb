/*
 * Hands control to run_app, whose result becomes the process exit status.
 */
#include "app/app.h"

int main() { return vt::run_app(); }
