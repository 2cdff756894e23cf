#pragma once

#include "Tamain.h"

// The base of the program's dialogs.
class Tadia : public Tamain {
    Q_OBJECT
public:
    using Tamain::Tamain;
};
