#pragma once
// The entry selected in the main window for dialing, and the name last chosen
// in the name selection.
#include "base/bookrecord.h"

struct SelectionState {
    BookRecord DialRecord;
    int SelectedBook = 0;     // 0 = none
    int ChosenBook = 0;       // 0 = none
    int ChosenPosition = -1;  // position of that name in the sorted list
};
