// What the information side lends the layers below it at start-up.
#pragma once

// The frame's information-service user number (the graded service's check request) from the
// login settings.
void InstallInfoServices();
