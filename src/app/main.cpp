// Qelvo: the program's entry. The program itself is in app/Desktop.h.
#include "app/Desktop.h"

int main(int argc, char** argv) { return qelvo::runProgram(argc, argv, QStringLiteral(QELVO_APP_ID)); }
