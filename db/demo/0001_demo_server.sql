-- Demo plant: the instance, its users and the server settings.
-- The module schema is this schema (DATABASE()).

INSERT INTO instances (name, listen_ip, listen_port, description)
VALUES ('demo', '127.0.0.1', 5410, 'Demo plant');

INSERT INTO instance_modules (instance, ord, module_name, database_name)
VALUES ('demo', 1, 'TovikQuenlow', DATABASE());

-- Passwords of the program accounts; scripts/db.sh accounts creates the
-- accounts with these (or with KR_DB_PASSWORD_<ACCOUNT> from the environment).
INSERT INTO mysql_accounts (mysql_user, pwd, profile) VALUES
    ('kr_office', 'Office!Demo_2024', 'OFFICE'),
    ('kr_line',   'Line!Demo_2024',   'LINE'),
    ('kr_cnc',    'Cnc!Demo_2024',    'CNC'),
    ('kr_info',   'Info!Demo_2024',   'INFO');

INSERT INTO users (user_name, person_name, user_type, accepted, mysql_ip, mysql_user) VALUES
    ('office', 'Olivia Office', 'CLIENT',   1, '127.0.0.1', 'kr_office'),
    ('line1',  'Liam Line',     'TERMINAL', 1, '127.0.0.1', 'kr_line'),
    ('cnc1',   'Chloe Machine', 'TERMINAL', 1, '127.0.0.1', 'kr_cnc'),
    ('info1',  'Ivan Info',     'TERMINAL', 1, '127.0.0.1', 'kr_info'),
    ('plc1',   'Saw PLC 1',     'PLC',      1, '',          NULL);

INSERT INTO user_instances (user_name, instance)
SELECT user_name, 'demo' FROM users;

INSERT INTO user_allowed_ips (user_name, ip_pattern)
SELECT user_name, '%' FROM users;

INSERT INTO user_modules (user_name, instance, ord, module_name, database_name)
SELECT user_name, 'demo', 1, 'TovikQuenlow', DATABASE() FROM users WHERE user_type <> 'PLC';

-- Time-outs and ping intervals in milliseconds (0 = none).
INSERT INTO server_settings (`key`, `value`, description) VALUES
    ('DEFAULT/SocketTimeOut',  '15000', 'inactivity time-out before identification'),
    ('CLIENT/SocketTimeOut',   '60000', 'inactivity time-out of an office client'),
    ('TERMINAL/SocketTimeOut', '60000', 'inactivity time-out of a terminal'),
    ('PLC/SocketTimeOut',      '60000', 'inactivity time-out of a PLC'),
    ('CLIENT/PingTimeOut',     '20000', 'ping interval of an office client'),
    ('TERMINAL/PingTimeOut',   '20000', 'ping interval of a terminal'),
    ('PLC/PingTimeOut',        '20000', 'ping interval of a PLC');

-- Unidentified connections one address may hold at once (at most half the
-- server's connection cap): a flood from one host leaves room for the others.
INSERT INTO server_settings (`key`, `value`, description) VALUES
    ('DEFAULT/MaxUnidentifiedPerAddress', '256', 'unidentified connections from one address at once');
