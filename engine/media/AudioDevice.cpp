/*
 * Gives the abstract device interface its virtual destructor, defined out of line here.
 */
#include "engine/media/AudioDevice.h"

namespace engine {

AudioDevice::~AudioDevice() = default;

}  // namespace engine
