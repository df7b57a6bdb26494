/*
 * Hands over the address of the user-number reader without calling it.
 */
#include "tickdesk/info/InfoServices.h"
#include "tickdesk/frame/GradedService.h"
#include "tickdesk/info/InfoServiceAccount.h"

void InstallInfoServices() { SetInfoServiceUserSource(&ReadInfoServiceUserNumber); }
