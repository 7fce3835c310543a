-- The demo PLC gets what a PLC needs to be accepted: the module of the instance.
INSERT INTO user_modules (user_name, instance, ord, module_name, database_name)
SELECT user_name, 'demo', 1, 'TovikQuenlow', DATABASE() FROM users
 WHERE user_type = 'PLC'
   AND NOT EXISTS (SELECT 1 FROM user_modules m WHERE m.user_name = users.user_name AND m.instance = 'demo');
