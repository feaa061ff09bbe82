#pragma once

#include <QWidget>
#include <memory>

#include "Picture.h"
#include "Surface.h"

// The toolkit's image control: either a hidden holder that only carries a picture, or a visible
// control whose drawing surface is made, white and at the control's size, on first use and is
// shown at natural size from the top-left corner, clipped to the control.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    void SetPicture(Picture picture) { picture_ = std::move(picture); }
    const Picture& GetPicture() const { return picture_; }

    Surface& Canvas();
    bool HasCanvas() const { return canvas_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture_;
    std::unique_ptr<Surface> canvas_;
};
