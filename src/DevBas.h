// The host driver kit's empty base class.
#pragma once

class CDevBas {
public:
    virtual ~CDevBas() = default;
};
