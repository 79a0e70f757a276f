#pragma once
// The Scale dialog's width and height fields: they show a percentage of the
// selection's size and also take a length, which becomes the percentage
// that gives the selection that width (or height): 60 pt typed into the
// width of a 120 pt wide selection reads as 50 %. A length is refused (not
// valid) with nothing selected or when the selection has no extent that
// way, since no percentage gives it.
#include <string>

#include "widgets/dialog_controller.h"

class CTransformPercentageTextValue : public PercentTextValue {
public:
    ZQReal GetTextAsValue(const std::string& text, int16* state) const override;
    // Which of the selection's extents the field stands for.
    virtual bool IsWidthWidget() const;
    virtual bool IsHeightWidget() const;
    // The percentage that gives `length` as the front selection measures
    // now (its bounds as the transform preferences choose them); false when
    // none does.
    bool ConvertToPercentage(ZQReal length, ZQReal* percentage) const;
};

class TransformPercentageWidthTextValue final : public CTransformPercentageTextValue {
public:
    bool IsWidthWidget() const override { return true; }
    bool IsHeightWidget() const override { return false; }
};

class TransformPercentageHeightTextValue final : public CTransformPercentageTextValue {
public:
    bool IsWidthWidget() const override { return false; }
    bool IsHeightWidget() const override { return true; }
};
