-- Answer posts for wrk, each with an answer text no other post has, so that the stored answers
-- can be counted afterwards and any stored twice found.
local threads = {}
local counter = 0

function setup(thread)
  thread:set("id", #threads + 1)
  table.insert(threads, thread)
end

function request()
  counter = counter + 1
  local body = "mode=write&question=%8E%BF%96%E2&answer=t" .. id .. "-" .. counter
  return wrk.format("POST", nil, {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end

function done(summary, latency, requests)
  io.write(string.format("posts-completed %d non-2xx %d\n", summary.requests,
                          summary.errors.status))
end
