// The two facade milestones the level flow owns as events: a facade became active, a facade's
// last object was bought. Both carry the facade index. Plain ListenerEvent types so that scene
// data can hang listeners on them like on any other event; created without listeners.
#pragma once
#include "platform/core/listener_event.h"

using FacadeActivatedEvent = engine::ListenerEvent<int>;
using FacadeCompletedEvent = engine::ListenerEvent<int>;
