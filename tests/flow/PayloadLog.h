#pragma once

#include "core/GameEvent.h"

#include <vector>

namespace FlowTesting {

// What one channel carried while this lives: the object each raise named, in order.
template <class T>
class PayloadLog {
public:
    explicit PayloadLog(Skyhoist::GameEvent<T&>& channel) : _channel(channel) {
        _channel.template AddListener<&PayloadLog::Hear>(this);
    }
    ~PayloadLog() { _channel.template RemoveListener<&PayloadLog::Hear>(this); }
    PayloadLog(const PayloadLog&) = delete;
    PayloadLog& operator=(const PayloadLog&) = delete;

    void Hear(T& payload) { payloads.push_back(&payload); }

    std::vector<const T*> payloads;

private:
    Skyhoist::GameEvent<T&>& _channel;
};

}  // namespace FlowTesting
