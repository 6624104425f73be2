#pragma once
// What the zoom controller asks of the view controller on its object. A view controller
// component of either generation implements it beside its own base class.
class CameraViewController {
  public:
    virtual ~CameraViewController() = default;
    // True while the rig does not report the outside orbit view as live.
    virtual bool isinside() const = 0;
};
