// What the page frame asks of the template that makes it: the page type the template was
// registered under. The page templates build on the frame, so they implement this.
#pragma once

class PageTypeSource {
public:
    virtual ~PageTypeSource() = default;
    virtual int GetPageType() const = 0;
};
