#pragma once
// The stored description of the main window Form1, as data.

#include "FormDescription.h"

const FormObject& Form1Description();
