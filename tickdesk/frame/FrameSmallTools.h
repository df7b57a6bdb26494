// The small tools the page frame runs through its hooks: the countdown prompt of its timed
// notices.
#pragma once

void InstallSmallToolServices();
