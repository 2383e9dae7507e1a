#pragma once

class QWidget;

// What the splitter needs of a window element: its place and size in the host's scale, the
// host's inner size, and the host's pointer.
class PaneElement {
public:
    virtual ~PaneElement() = default;
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void setLeft(int twips) = 0;
    virtual void setTop(int twips) = 0;
    // A negative size is refused and leaves the element as it was.
    virtual void setWidth(int twips) = 0;
    virtual void setHeight(int twips) = 0;
    virtual int ScaleWidth() const = 0;
    virtual int ScaleHeight() const = 0;
    virtual void setMousePointer(int pointer) = 0;
};

// A widget seen in twips.
class WidgetPane : public PaneElement {
public:
    explicit WidgetPane(QWidget* widget)
        : mWidget(widget) {}
    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void setLeft(int twips) override;
    void setTop(int twips) override;
    void setWidth(int twips) override;
    void setHeight(int twips) override;
    int ScaleWidth() const override;
    int ScaleHeight() const override;
    void setMousePointer(int pointer) override;

private:
    QWidget* mWidget;
};
