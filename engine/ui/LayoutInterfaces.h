#pragma once

namespace engine {

// What an element reports to the layout: minimum, preferred and flexible sizes per axis. A
// negative value means "no opinion"; among an object's elements the highest layoutPriority wins,
// and within one priority the largest value. The calculation passes run children first.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1.f; }
  virtual float preferredWidth() const { return -1.f; }
  virtual float flexibleWidth() const { return -1.f; }
  virtual float minHeight() const { return -1.f; }
  virtual float preferredHeight() const { return -1.f; }
  virtual float flexibleHeight() const { return -1.f; }
  virtual int layoutPriority() const { return 0; }
};

// Sets sizes and positions; the control passes run parents first, horizontal before vertical.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller of its children (layout groups).
class ILayoutGroup : public ILayoutController {};

// A controller of its own rectangle (size fitters); runs before the groups of the same object.
class ILayoutSelfController : public ILayoutController {};

// An element that can ask its parent's layout group to leave it alone.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
