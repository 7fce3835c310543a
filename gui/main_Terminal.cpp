/*
 * Entry point that hands argc and argv to func_GuiMain and returns its result.
 */
#include "KR_GuiMain.h"

int main(int argc, char** argv)
{
    return func_GuiMain(argc, argv);
}
